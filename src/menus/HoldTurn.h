#pragma once
// One hold, one action. A control acts only for the finger whose press began its hold: more
// fingers on it neither start another hold nor end this one. Holds on several controls at
// once act as the first of them that completes; the others end without acting, so that the
// rate-us dialog's Rate and Never, held together, do not both take effect.

namespace plimble {

class HoldTurn {
public:
    HoldTurn() = delete;

    // Noted as a hold begins, for Complete.
    [[nodiscard]] static unsigned Begin() { return completed_; }
    // The hold that began at `begun` is complete: true when it is to act, that is when no
    // other hold completed since it began.
    [[nodiscard]] static bool Complete(unsigned begun) {
        if (begun != completed_) return false;
        ++completed_;
        return true;
    }

private:
    static inline unsigned completed_ = 0;
};

}  // namespace plimble
