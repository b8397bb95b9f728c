#pragma once

#include <QString>

// The two web addresses of the update check. Each is a build setting
// (TALLYHOUR_VERSION_INFO_URL, TALLYHOUR_PRODUCT_PAGE_URL); tests pass their own.
struct UpdateAddresses {
    // The version-information file: its first line is the newest release's version string.
    QString versionInfo;
    // The page opened when the user wants to see a newer release.
    QString productPage;

    static UpdateAddresses built();
};
