#pragma once

// The start banner.
void title();
