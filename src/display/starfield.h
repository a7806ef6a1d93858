#pragma once

// 2000 random coloured pixels over the main window's client area.
void DrawStarfield();
