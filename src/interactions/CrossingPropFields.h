#pragma once
// The fields every crossing prop shares, for the Describe of each kind; only their .cpp files
// include it, so the props' headers stay clear of the field codecs.

#include "interactions/CrossingProp.h"
#include "platform/content/FieldRegistration.h"

namespace plimble {

template <class P>
void CrossingProp::DescribeCrossing(ComponentType::Builder<P>& type) {
    type.template Field<float>("speed", &P::speed)
        .template Field<bool>("isMoving", &P::isMoving)
        .Operation("StartAgain", &P::StartAgain);
}

}  // namespace plimble
