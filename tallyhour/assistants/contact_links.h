#pragma once

#include <QString>
#include <QUrl>

// Where users reach the makers of Tallyhour: the support mailbox, the forum and the home page.
// The addresses are kept here only.
QUrl supportMailLink(const QString& version);
QUrl forumPage();
QUrl homePage();
