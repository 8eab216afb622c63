// STAND-IN until the XBase Photheca (xbPhotheca, catalog/) is built: the
// XBase catalog document asks this for its catalog object and, getting none,
// says that XBase Phothecas cannot be opened or created yet. Replace the
// function by `new xbPhotheca(filter)` and delete this file when catalog/
// provides xbPhotheca.
#ifndef APP_STANDIN_XBASE_H
#define APP_STANDIN_XBASE_H

class ptPhotheca;
class WordFilter;

inline ptPhotheca* MakeXbPhotheca(WordFilter* /*filter*/) { return nullptr; }

#endif  // APP_STANDIN_XBASE_H
