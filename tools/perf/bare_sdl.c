/* The yardstick for launch time: a bare SDL program that opens a window of the given size
 * (648 x 1152 by default, the game's window on a 1280-pixel-high screen) with SDL's default
 * renderer, draws one frame (a clear and one rectangle), presents it and prints the moment
 * it did so as first_frame_ns=NANOSECONDS (CLOCK_REALTIME), like the game does under
 * BUBBLE_FIRST_FRAME_EXIT=1. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    int w = argc > 1 ? atoi(argv[1]) : 648;
    int h = argc > 2 ? atoi(argv[2]) : 1152;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (!renderer) {
        fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
    SDL_RenderClear(renderer);
    SDL_Rect rect = {w / 4, h / 4, w / 2, h / 2};
    SDL_SetRenderDrawColor(renderer, 230, 200, 60, 255);
    SDL_RenderFillRect(renderer, &rect);
    SDL_RenderPresent(renderer);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    printf("first_frame_ns=%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
