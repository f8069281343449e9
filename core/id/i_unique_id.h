/*
 * Lets code read an object's text id without knowing its class.
 */
#pragma once

#include <string>

namespace Veltra::ID {

class IUniqueID {
public:
    virtual ~IUniqueID() = default;
    virtual const std::string& ID() const = 0;
};

} // namespace Veltra::ID
