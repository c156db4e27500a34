#pragma once
// Which platform the game runs on, as components that behave per platform need to know.

namespace plimble {

enum class RuntimePlatform { Android, IPhone, WindowsEditor, Desktop };

class PlatformIdentity {
public:
    explicit PlatformIdentity(RuntimePlatform platform = RuntimePlatform::Desktop) : platform_(platform) {}
    [[nodiscard]] RuntimePlatform Current() const { return platform_; }

private:
    RuntimePlatform platform_;
};

}  // namespace plimble
