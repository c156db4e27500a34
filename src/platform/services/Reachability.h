#pragma once
// Whether the device reports that the internet can be reached.

namespace plimble {

class Reachability {
public:
    virtual ~Reachability() = default;
    [[nodiscard]] virtual bool InternetReachable() const = 0;
};

// A fixed answer: reachable unless --offline.
class FixedReachability final : public Reachability {
public:
    explicit FixedReachability(bool reachable = true) : reachable_(reachable) {}
    [[nodiscard]] bool InternetReachable() const override { return reachable_; }

private:
    bool reachable_;
};

}  // namespace plimble
