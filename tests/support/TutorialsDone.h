#pragma once
// A scene test that plays past the country approval starts past the first-session
// tutorials: every tutorial trigger's saved flag is stored, on disk, before the game
// scene loads, as a player who has seen them all would have it. Call it once the
// runtime runs (the save store lives on it) and before the scene loads.
#include "framework/SaveSystem/SaveLoad/SaveLoad.h"
#include "meta/Tutorial/TutorialTriggers.h"

namespace TestSupport {

inline bool StoreTutorialsDone() {
    using namespace TQ::Gameplay::Tutorial;
    auto* saves = TQ::Gameplay::SaveLoad::SaveLoad::Saves();
    if (!saves) return false;
    for (const char* key : {StartTutorialTrigger::SaveKey, PlayerFirstClickTrigger::SaveKey, EnemyFirstUnexploredTrigger::SaveKey,
                            EnemyFirstExploredTrigger::SaveKey, FirstBattleEndTrigger::SaveKey, ReorganizeTutorialTrigger::SaveKey,
                            EnemyAggressionTrigger::SaveKey, NukeTutorialTrigger::SaveKey, BoosterTutorialTrigger::SaveKey})
        saves->Save<bool>(key, true);
    saves->SaveCacheToDisk();
    return true;
}

}  // namespace TestSupport
