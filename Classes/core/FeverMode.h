#pragma once

// Fever stages; Fever is announced with the text animation "fever", SuperFever with "superfever".
enum class FeverMode : int {
    None = 0,
    Fever = 1,
    SuperFever = 2,
};
