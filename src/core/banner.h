#pragma once

// The start banner.
void title();
// The result line of a finished game.
void dumpStatus(int status);
