#pragma once
// Texts both kinds of upgrade row build from their row model.
#include <string>
#include <string_view>

#include "engine/scene/SequenceRunner.h"

namespace Engine {
class Component;
class Label;
}  // namespace Engine

namespace TQ::UI {

class UpgradeRowText {
public:
    // " (x3)": the multiplier rounded to a whole number, shown only above 1.01.
    static std::string MultiplierSuffix(float unitMultiplier);
    // The string-table key of an economy row's name: "FARM" gives "[Farm]". A name that is
    // already a key ("[OilRig]") is used as it is.
    static std::string EconomyNameKey(std::string_view name);
    // The key of a factory row's name: the name in brackets, unchanged ("[Barracks]").
    static std::string FactoryNameKey(std::string_view name);
    // Whether a caption asks for the localized "[Buy]": it holds "buy" in any letter case.
    static bool IsBuyCaption(std::string_view caption);
    // Writes the localized text of key into label once its look-up ends, on a sequence of the
    // row (only while the row is active); a newer call stops the earlier look-up.
    static void ShowName(Engine::Component& row, Engine::SequenceId& lookUp, Engine::Label* label, const std::string& key);
};

}  // namespace TQ::UI
