// Whole screens compared exactly with the PNGs in tests/golden/. With CORVANE_UPDATE_GOLDEN=1 in
// the environment the screens are written there instead, on purpose, and each rewrite is reported.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/screen/graphics.h"

// True when CORVANE_UPDATE_GOLDEN=1: goldens are rewritten rather than compared.
bool UpdatingGoldens();

// `shot` equals the golden `name` (a file in tests/golden/) pixel for pixel. On a mismatch the
// screen as it stands and a diff of the two are written to the working directory, and the
// message says where.
::testing::AssertionResult MatchesGolden(const std::string& name, const Framebuffer& shot);
