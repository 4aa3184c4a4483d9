#pragma once

#include "EKEventStore.h"

namespace nvl::calendarstore {

// What the root allows now: fullAccess when it can be read, notDetermined when it is missing, else denied; *error
// gives the system's reason.
EKAuthorizationStatus statusOf(const QString &root, QString *error);

} // namespace nvl::calendarstore
