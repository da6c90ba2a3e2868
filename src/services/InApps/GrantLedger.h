#pragma once
// The purchases already granted, kept in the save store: an id added here is never granted
// again. Add writes deferred, Flush writes it with whatever the grant changed in one write.
#include <string>
#include <vector>

#include "services/Vostrand/IGrantLedger.h"

namespace Game::SaveSystem::Core {
class SaveManager;
}

namespace Vostrand::InApps {

class GrantLedger : public Vostrand::IGrantLedger {
public:
    static constexpr const char* SaveKey = "PurchaseGrantLedger";
    explicit GrantLedger(Game::SaveSystem::Core::SaveManager& saves);

    bool Contains(const std::string& id) const override;
    void Add(const std::string& id) override;
    void Flush() override;

private:
    Game::SaveSystem::Core::SaveManager& _saves;
    std::vector<std::string> _ids;
};

}  // namespace Vostrand::InApps
