// The program's title, as the tests expect to find it on the window and in the title bar.
#pragma once

#include <string>

// "Computação Gráfica - Exemplo de Iluminação" in UTF-8 and in Latin-1.
inline const std::string kTitleUtf8 =
    "Computa\xC3\xA7\xC3\xA3o Gr\xC3\xA1"
    "fica - Exemplo de Ilumina\xC3\xA7\xC3\xA3o";
inline const std::string kTitleLatin1 =
    "Computa\xE7\xE3o Gr\xE1"
    "fica - Exemplo de Ilumina\xE7\xE3o";
