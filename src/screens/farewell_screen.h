#pragma once

void FarewellScreen();
