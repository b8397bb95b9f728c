/*
 * Builds the contact links from fixed strings kept in this file. The support link is a mailto URL
 * whose query carries a subject with the given version and an empty body.
 */
#include "tallyhour/assistants/contact_links.h"

#include <QUrlQuery>

namespace {
const QString kSupportAddress = QStringLiteral("support@tallyhour.example.org");
const QString kForum = QStringLiteral("https://forum.tallyhour.example.org/");
const QString kHome = QStringLiteral("https://tallyhour.example.org/");
} // namespace

QUrl supportMailLink(const QString& version) {
    QUrl link(QStringLiteral("mailto:") + kSupportAddress);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Tallyhour  v") + version);
    query.addQueryItem(QStringLiteral("body"), QString());
    link.setQuery(query);
    return link;
}

QUrl forumPage() {
    return QUrl(kForum);
}

QUrl homePage() {
    return QUrl(kHome);
}
