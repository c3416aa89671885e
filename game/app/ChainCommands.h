// What the program tells tools about the activity chain, so that no tool
// reads the chain's source or keeps a copy of a scene:
//   pimbrella --list-activities
//       the rows as JSON: [{"name", "scene", "strip", "keys": [...]}, ...]
//   pimbrella --card N FILE [--aspect WxH] [--assets DIR] [--seed N]
//       scene N drawn headless as its photo shows it, cropped to the
//       character in the shape WxH: the picture of its strip card
//       (tools/make_assets.py)
#pragma once

#include <string>
#include <vector>

int runListActivitiesCommandLine();
int runCardCommandLine(const std::vector<std::string>& args);
