#pragma once
// Keeps the Label on its object showing a string-table entry: asks when switched on and
// again on every locale change, and writes the answer when it arrives (a later frame).
// A look-up still waiting stops when the object is switched off.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

class LocalizedLabel : public Component {
public:
    LocalizedLabel() = default;

    const std::string& Table() const { return _table; }
    const std::string& Key() const { return _key; }
    bool Pending() const;

    void SetEntry(std::string table, std::string key);
    // Asks again; nothing while switched off (switching on asks).
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<LocalizedLabel>& t);

private:
    std::string _table = "Text Localization";
    std::string _key;
    ListenerId _localeListener = 0;
    SequenceId _pending = 0;
};

}  // namespace Engine
