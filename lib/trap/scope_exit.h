// An action run when a scope ends: on return, and also when a break or an abort leaves the scope
// by an exception (a recovery point unwinds through it). For putting back what a routine borrows:
// a window it opened, a hook or a setting it changed for its own length.
#pragma once

#include <utility>

namespace qrv {

template <typename F>
class ScopeExit {
public:
    explicit ScopeExit(F action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F action_;
};

} // namespace qrv
