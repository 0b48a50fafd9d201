#include "phone/phone_child.h"

PhoneChild::~PhoneChild() = default;

void PhoneChild::invalidate() const {
    if (surface_)
        surface_->update();
}
