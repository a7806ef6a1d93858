// The headless host's script, snapshots and the end of a script.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "support/headless_test.h"

using HeadlessHostTest = HeadlessTest;

TEST_F(HeadlessHostTest, SnapshotsShowTheScreenAsItStandsAtTheirTime) {
  host.SnapshotAt(50);
  host.SnapshotAt(100);
  host.SnapshotAt(400);
  PutPixel(1, 1, 4);
  Delay(100);
  PutPixel(1, 1, 2);  // at 100: what is drawn at that instant counts
  host.Key(300, ' ');
  EXPECT_EQ(RunUntilScriptEnds([] {
              ReadKey();
              PutPixel(1, 1, 9);
              ReadKey();
            }),
            -1);
  ASSERT_EQ(host.Snapshots().size(), 3u);
  EXPECT_EQ(host.SnapshotFor(50)->pixels[640 + 1], 4);
  EXPECT_EQ(host.SnapshotFor(100)->pixels[640 + 1], 2);
  EXPECT_EQ(host.SnapshotFor(400)->pixels[640 + 1], 9);
}

TEST_F(HeadlessHostTest, ACloseRequestEndsTheRunWithCodeZero) {
  host.CloseRequest(2500);
  EXPECT_EQ(RunUntilScriptEnds([] {
              for (;;) Delay(1000);
            }),
            0);
  EXPECT_EQ(host.NowMs(), 3000);
}
