/*
 * An interface for types that produce a T through a virtual call.
 */
#pragma once

namespace TQ::Gameplay::Base {

template <class T>
class Prototype {
public:
    virtual ~Prototype() = default;
    virtual T Clone() = 0;
};

}  // namespace TQ::Gameplay::Base
