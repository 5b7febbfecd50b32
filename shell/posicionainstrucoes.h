#pragma once

class QWidget;

namespace fx {

// Lays out the instruction area of a title screen by control name: the 18
// frames Fra_instrucao_01 … Fra_instrucao_18 all take the same place (left
// 1305, top 600, height 360 twips; only the ticked instruction's frame is
// shown at a time), the first caption label of each frame moves to left 2280,
// every caption label of the frames to top 75, and every entry field of the
// frames to top 15 with height 315. Controls the screen lacks are skipped;
// nothing else is touched.
void BprPosicionaInstrucoes(QWidget *tela);

} // namespace fx
