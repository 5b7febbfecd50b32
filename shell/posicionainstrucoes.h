#pragma once

class QWidget;

namespace fx {

// Lays out the instruction area of a title screen by control name (sizes in
// twips):
//  - the 18 frames Fra_instrucao_01 ... Fra_instrucao_18 all take the same
//    place, left 1305, top 600, height 360 (only the ticked instruction's
//    frame is shown at a time);
//  - the first caption label of each frame (lblMsg1, LblMsg021, ...) moves
//    to left 2280, and it and the frames' further caption labels to top 75;
//  - the 25 entry fields of the frames get height 315 and top 15, except
//    txtperc_instr10, which keeps its own top.
// Frame 18's "%" label Label3 keeps its place; nothing else is touched.
// A control the screen lacks raises fx::Erro (ControleInexistente) naming
// it: the caller's screen is not the one this layout is for.
void BprPosicionaInstrucoes(QWidget *tela);

} // namespace fx
