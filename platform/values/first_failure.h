#pragma once
// Steps that each run whatever became of the one before, where the member
// must still report that it failed: the first failure is kept and goes on up
// once every step has run (Rethrow). An AbortError goes on up at once, as
// PassOver lets it.

#include <exception>

#include "platform/values/abort_error.h"

namespace plat {

class FirstFailure {
public:
    template <class F>
    void Run(F&& step) {
        try {
            step();
        } catch (...) {
            RethrowAbort();
            if (!first_) first_ = std::current_exception();
        }
    }
    // Throws the first failure kept, if any.
    void Rethrow() const {
        if (first_) std::rethrow_exception(first_);
    }

private:
    std::exception_ptr first_;
};

}  // namespace plat
