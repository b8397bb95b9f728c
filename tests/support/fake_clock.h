#pragma once

#include "platform/clock.h"

namespace support {

// A clock that stands still until a test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0)))
        : now_(std::move(start)) {}
    QDateTime now() const override { return now_; }
    void advance(qint64 seconds) { now_ = now_.addSecs(seconds); }
    void set(const QDateTime& moment) { now_ = moment; }

private:
    QDateTime now_;
};

} // namespace support
