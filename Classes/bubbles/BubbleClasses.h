#pragma once

class SpawnManager;

// Fills the factory's table: which class makes which bubble and overlay type. Called once by
// the SpawnManager when it is created.
void registerBubbleClasses(SpawnManager& manager);
