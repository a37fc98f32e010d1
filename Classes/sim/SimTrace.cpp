/*
 * Turns the events of a simulated run into compact JSON lines. A public method starts an object
 * with typed(), adds its fields in the order they are to appear and hands it to emit(), which
 * prints it, frees it and appends the line to the kept text and to the stream if there is one.
 * Nothing is sorted or buffered between calls, so the order of lines is the order in which the
 * caller reports events.
 */
#include "sim/SimTrace.h"
#include <cjson/cJSON.h>
#include "bubbles/BubbleList.h"
#include "bubbles/BubbleOverlap.h"
#include "bubbles/BubbleSprite.h"
#include "level/Level.h"

namespace {

// The returned array belongs to the caller until it is added to a parent, which then frees it.
cJSON* pair(double a, double b) {
    cJSON* item = cJSON_CreateArray();
    cJSON_AddItemToArray(item, cJSON_CreateNumber(a));
    cJSON_AddItemToArray(item, cJSON_CreateNumber(b));
    return item;
}

// The type goes in first because cJSON prints members in the order they were added.
cJSON* typed(const char* type) {
    cJSON* object = cJSON_CreateObject();
    cJSON_AddStringToObject(object, "type", type);
    return object;
}

// Extends the position pair to five numbers: a bubble at (3, 2) with type 1, color 4 and no
// overlay gives [3,2,1,4,0].
cJSON* cellRow(const BubbleSprite* bubble) {
    cJSON* row = pair(bubble->cell.x, bubble->cell.y);
    cJSON_AddItemToArray(row, cJSON_CreateNumber(static_cast<int>(bubble->getType())));
    cJSON_AddItemToArray(row, cJSON_CreateNumber(static_cast<int>(bubble->getColor())));
    int overlay = bubble->overlay ? static_cast<int>(bubble->overlay->kind.type()) : 0;
    cJSON_AddItemToArray(row, cJSON_CreateNumber(overlay));
    return row;
}

}  // namespace

// Takes ownership of `object` and deletes it even when printing fails, so a caller must not use it
// afterwards.
void SimTrace::emit(cJSON* object) {
    char* printed = cJSON_PrintUnformatted(object);
    cJSON_Delete(object);
    // A failed print drops the line from both the text and the stream, which keeps the two the
    // same.
    if (!printed) return;
    _text += printed;
    _text += '\n';
    if (_out) {
        std::fputs(printed, _out);
        std::fputc('\n', _out);
    }
    // The buffer came from cJSON's allocator and must go back through cJSON_free, after both
    // copies are made.
    cJSON_free(printed);
}

void SimTrace::level(const Level& level) {
    cJSON* object = typed("level");
    cJSON_AddNumberToObject(object, "number", level.levelNumber);
    cJSON_AddNumberToObject(object, "mode", static_cast<int>(level.mode));
    cJSON_AddNumberToObject(object, "moves", level.moveCount);
    cJSON_AddNumberToObject(object, "targets", level.targetCount);
    emit(object);
}

void SimTrace::board(const Board& board) {
    cJSON* object = typed("board");
    cJSON_AddNumberToObject(object, "boardY", board.getPositionY());
    cJSON_AddItemToObject(object, "cannon", pair(board.cannonPos.x, board.cannonPos.y));
    cJSON* cells = cJSON_AddArrayToObject(object, "cells");
    List<BubbleSprite*> bubbles;
    // Rows follow the order in which the board fills the list.
    board.getAllBubbles(bubbles);
    for (const BubbleSprite* bubble : bubbles) cJSON_AddItemToArray(cells, cellRow(bubble));
    emit(object);
}

void SimTrace::shot(float angle, int kind, const Board::ShotTrace& trace) {
    cJSON* object = typed("shot");
    cJSON_AddNumberToObject(object, "angle", angle);
    cJSON_AddNumberToObject(object, "kind", kind);
    cJSON* path = cJSON_AddArrayToObject(object, "path");
    for (const eng::Vec2& point : trace.path) cJSON_AddItemToArray(path, pair(point.x, point.y));
    // A shot that leaves the board has no landing point; an explicit null keeps the key on every
    // shot line.
    if (trace.outcome == Board::ShotOutcome::Leaves) {
        cJSON_AddNullToObject(object, "landing");
    } else {
        cJSON_AddItemToObject(object, "landing", pair(trace.x, trace.y));
    }
    emit(object);
}

void SimTrace::group(const BubbleList& group) {
    cJSON* object = typed("group");
    cJSON_AddNumberToObject(object, "reason", static_cast<int>(group.reason));
    cJSON_AddNumberToObject(object, "color", static_cast<int>(group.color));
    cJSON_AddNumberToObject(object, "score", group.score);
    cJSON* cells = cJSON_AddArrayToObject(object, "cells");
    // Only positions are written here; color is given once for the whole group.
    for (const BubbleSprite* bubble : group.bubbles) cJSON_AddItemToArray(cells, pair(bubble->cell.x, bubble->cell.y));
    emit(object);
}

// `state` is passed in beside the level because the other fields are read from the level itself.
void SimTrace::turn(const Level& level, int state) {
    cJSON* object = typed("turn");
    cJSON_AddNumberToObject(object, "score", level.score);
    cJSON_AddNumberToObject(object, "movesLeft", level.remainMove);
    cJSON_AddNumberToObject(object, "targetsDone", level.doneTarget);
    cJSON_AddNumberToObject(object, "state", state);
    emit(object);
}

void SimTrace::end(const char* result, int score, int stars, unsigned frames) {
    cJSON* object = typed("end");
    cJSON_AddStringToObject(object, "result", result);
    cJSON_AddNumberToObject(object, "score", score);
    cJSON_AddNumberToObject(object, "stars", stars);
    cJSON_AddNumberToObject(object, "frames", frames);
    emit(object);
}
