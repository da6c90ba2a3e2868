/*
 * Folder strings fixed at compile time and usable without an instance; none starts or ends with a
 * slash, so code that appends a file name has to add its own.
 */
#pragma once
// Resource folder names of the built-in data.

struct ResourcePaths {
    static constexpr const char* SETTINGS = "Settings";
    static constexpr const char* ARMIES = "Balance/Armies";
    static constexpr const char* BUILDINGS = "Balance/Buildings";
    static constexpr const char* CAMERA_STATES = "CameraStates";
    static constexpr const char* COUNTRY_SETTINGS = "CountrySettings";
    static constexpr const char* GAME_RESOURCES = "GameResources";
    static constexpr const char* GAME_SETTINGS = "GameSettings";
    static constexpr const char* SKINS = "Skins";
    static constexpr const char* TUTORIALS = "Tutorials";
};
