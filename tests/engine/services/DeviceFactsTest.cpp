// The installation's device id: random, kept, private.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/io/DataDirectory.h"
#include "engine/services/DeviceFacts.h"
#include "support/TempDir.h"

using Engine::DataDirectory;
using Engine::DeviceFacts;

// Checks that the device id is created once per data directory, stored readable and writable by
// its owner alone, and kept across starts.
TEST(DeviceFactsTest, IdIsMadeOnceStoredPrivatelyAndReplacedWhenDamaged) {
    TestSupport::TempDir a("orb-device-a"), b("orb-device-b");
    DataDirectory::Set(a.Path());
    const std::string id = DeviceFacts::DeviceId();
    EXPECT_EQ(id.size(), 32u);
    struct stat st {};
    ASSERT_EQ(::stat((a.Path() / DeviceFacts::DeviceIdFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    DataDirectory::Set(a.Path());  // a new start
    EXPECT_EQ(DeviceFacts::DeviceId(), id);

    DataDirectory::Set(b.Path());
    EXPECT_NE(DeviceFacts::DeviceId(), id);

    // Overwrites the stored id with text of the wrong form. The next start must make a new
    // 32-character id and store it, which the final read confirms by getting the same one again.
    std::ofstream(a.Path() / DeviceFacts::DeviceIdFile) << "not an id";
    DataDirectory::Set(a.Path());
    const std::string replaced = DeviceFacts::DeviceId();
    EXPECT_NE(replaced, id);
    EXPECT_EQ(replaced.size(), 32u);
    DataDirectory::Set(a.Path());
    EXPECT_EQ(DeviceFacts::DeviceId(), replaced);
}
