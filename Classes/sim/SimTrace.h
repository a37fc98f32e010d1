#pragma once
#include <cstdio>
#include <string>
#include "board/Board.h"

class BubbleList;
class Level;
struct cJSON;

// The simulator's trace: one JSON object per line, in the order things happen in a run.
// Lines are kept in `text` and, when an output stream is given, written to it at once.
//
//   {"type":"level","number":n,"mode":m,"moves":M,"targets":T}
//   {"type":"board","boardY":y,"cannon":[x,y],"cells":[[x,y,type,color,overlay],...]}
//   {"type":"shot","angle":a,"kind":k,"path":[[x,y],...],"landing":[x,y]|null}
//   {"type":"group","reason":r,"color":c,"score":s,"cells":[[x,y],...]}
//   {"type":"turn","score":S,"movesLeft":M,"targetsDone":T,"state":st}
//   {"type":"end","result":"won"|"lost"|"unfinished","score":S,"stars":k,"frames":F}
class SimTrace {
public:
    // `out` may be null: the lines are only kept.
    explicit SimTrace(std::FILE* out = nullptr) : _out(out) {}

    void level(const Level& level);
    void board(const Board& board);
    void shot(float angle, int kind, const Board::ShotTrace& trace);
    void group(const BubbleList& group);
    void turn(const Level& level, int state);
    void end(const char* result, int score, int stars, unsigned frames);

    const std::string& text() const { return _text; }

private:
    void emit(cJSON* object);

    std::FILE* _out = nullptr;
    std::string _text;
};
