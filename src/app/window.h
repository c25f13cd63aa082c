// Where the window opens, and how big: the start-up state of the program's one window.
#pragma once

const int JanelaX = 0;
const int JanelaY = 0;
const int JanelaLargura = 700;
const int JanelaAltura = 500;
