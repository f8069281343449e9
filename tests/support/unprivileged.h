#pragma once

#include <sys/types.h>
#include <unistd.h>

namespace Farmyard::Testing {

// While it lives, the process acts as an unprivileged user, so that a file with no read
// permission really cannot be opened (root opens anything). Without root this changes nothing.
class Unprivileged {
public:
    Unprivileged() {
        if (::geteuid() != 0 || ::setegid(kNobody) != 0) return;
        _dropped = ::seteuid(kNobody) == 0;
        if (!_dropped) Restore();
    }
    ~Unprivileged() {
        if (_dropped) Restore();
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    static void Restore() {
        [[maybe_unused]] const int user = ::seteuid(0);
        [[maybe_unused]] const int group = ::setegid(0);
    }

    static constexpr uid_t kNobody = 65534;
    bool _dropped = false;
};

} // namespace Farmyard::Testing
