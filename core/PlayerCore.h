#pragma once
#include "core/SceneSingleton.h"

// The player's scene object. It is not registered and not kept across scenes;
// Instance() still finds it by search.
class PlayerCore : public SceneSingleton<PlayerCore, SingletonRule::NotRegistered> {};
