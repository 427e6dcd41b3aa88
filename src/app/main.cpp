#include "engine/scene_tree.hpp"
int main() { eng::SceneTree t; return 0; }
