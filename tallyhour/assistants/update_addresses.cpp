/*
 * Fills both addresses from the values set for the build.
 */
#include "tallyhour/assistants/update_addresses.h"

UpdateAddresses UpdateAddresses::built() {
    return {QStringLiteral(TALLYHOUR_VERSION_INFO_URL), QStringLiteral(TALLYHOUR_PRODUCT_PAGE_URL)};
}
