#pragma once
// Told by a press-and-hold popup once its hold is complete. The component that opens the
// popup implements it and hands itself to the popup's hold button.

namespace plimble {

class IPressHold {
public:
    virtual ~IPressHold() = default;
    virtual void PressComplete() = 0;
};

}  // namespace plimble
