// Which addresses reach the browser, and how.
#include <gtest/gtest.h>

#include "engine/services/Browser.h"
#include "engine/services/PlatformServices.h"

using Engine::Browser;

// Checks which addresses may be handed to the desktop's opener, first by the static Browser rules
// and then through PlatformServices.
TEST(BrowserTest, OnlyWebAddressesAndThePrivacyNote) {
    for (const char* url : {"https://example.org/", "http://example.org/a?b=c", "HTTPS://EXAMPLE.ORG",
                            "file:///opt/orbconquest/share/docs/PRIVACY.md"})
        EXPECT_TRUE(Browser::IsAllowed(url)) << url;
    // The refused forms include a scheme with no host, a file name that merely starts like the
    // privacy note, whitespace, and a leading dash that a command could read as an option.
    for (const char* url : {"", "https://", "javascript:alert(1)", "file:///etc/passwd", "file:///x/PRIVACY.md.sh",
                            "ftp://example.org/", "https://example.org/a b", "https://example.org/\n",
                            "-e https://example.org", "mailto:someone@example.org"})
        EXPECT_FALSE(Browser::IsAllowed(url)) << url;
    // The address is one argument of its own, never a shell line.
    EXPECT_EQ(Browser::Arguments("https://a.example/;rm -rf"), (std::vector<std::string>{"xdg-open", "https://a.example/;rm -rf"}));
}

// A recording lambda replaces the real opener, so nothing is launched. A refused address returns
// false without calling it, but still appears in OpenedURLs.
TEST(BrowserTest, RefusedAddressesNeverReachTheOpener) {
    Engine::PlatformServices platform;
    std::vector<std::string> opened;
    platform.SetURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(platform.OpenURL("https://example.org/"));
    EXPECT_FALSE(platform.OpenURL("file:///etc/passwd"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/"}));
    EXPECT_EQ(platform.OpenedURLs().size(), 2u);  // both recorded
}
