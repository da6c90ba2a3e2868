#pragma once
// The purchases already granted, as the web payment flow sees them: an id added is never
// granted again; Flush writes the ledger with whatever the grant changed in one write.
#include <string>

namespace Vostrand {

class IGrantLedger {
public:
    virtual ~IGrantLedger() = default;
    virtual bool Contains(const std::string& id) const = 0;
    virtual void Add(const std::string& id) = 0;
    virtual void Flush() = 0;
};

}  // namespace Vostrand
