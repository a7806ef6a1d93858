#pragma once

// The credits: a starry panel, six scrolling lines, a wait, and the machine drawn again.
void AboutBox();
