// The stand-in presentation keeps a bounded record, so a long game does not grow it.
#include <gtest/gtest.h>

#include "gameplay/Services/RecordingPresentation.h"

using TQ::Gameplay::Services::RecordingPresentation;

TEST(RecordingPresentation, KeepsOnlyTheMostRecentCalls) {
    RecordingPresentation p;
    for (int i = 0; i < 300; ++i) p.SetMaxZoom(float(i));
    p.Zoomed();
    ASSERT_EQ(p.calls.size(), RecordingPresentation::MaxCalls);
    EXPECT_EQ(p.calls.back(), "Zoomed");
    EXPECT_EQ(p.calls.front(), "MaxZoom 45");  // 301 calls, the first 45 dropped
}
