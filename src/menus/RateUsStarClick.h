#pragma once
// The rate-us dialog's stars: each time the dialog opens, every star is emptied and then they
// fill one by one, 0.3 s apart, each with the dialog's own sound. The dialog's close control
// calls CloseRateUS.

#include <memory>
#include <vector>

#include "platform/content/ComponentType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"

namespace plimble {

class RateUsStarClick : public Component {
public:
    static void Describe(ComponentType::Builder<RateUsStarClick>& type);

    std::vector<Ref<Button>> btnStars;  // in the order they fill; each carries an Image
    std::vector<std::shared_ptr<const Sprite>> starImages;  // the empty star, then the filled one

    void CloseRateUS();

protected:
    void OnEnable() override;

private:
    Routine ShowStars();
    void SetStar(const Ref<Button>& star, size_t picture);
};

}  // namespace plimble
