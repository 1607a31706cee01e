// The program groups of "Start Programs", kept in the profile under the
// application "PMSHELL": "Groups" the number of groups, "Group<n>" one group
// as text (its name on the first line, then one program a line: title,
// program and arguments separated by tabs), "Selected" the index of the
// group shown.
#pragma once

#include <string>
#include <vector>

struct Program {
    std::string title;
    std::string program; // empty: a terminal session
    std::string arguments;
};

struct Group {
    std::string name;
    std::vector<Program> programs;
};

struct Groups {
    std::vector<Group> groups;
    int selected = 0;
};

// The groups of the profile, or the first-start set when it has none.
Groups LoadGroups();
// Writes every group and the selection; false when the profile refused.
bool SaveGroups(const Groups& g);
bool SaveSelection(int selected);
