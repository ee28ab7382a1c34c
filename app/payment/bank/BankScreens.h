#pragma once

// Adds the bank's payment page to the kit's screen table and the pay
// password panel's interface file to the nib registry, for the coach
// payment, which opens both by name:
//   "CCBWebViewController"   properties "URL" (the bank payment address),
//                            "selectBool" (show the toolbar), "selectNum"
//                            (1 or 10, the own bar's back mode) and
//                            "differTag" (1: the page takes the whole
//                            height);
//   nib "FilmInputPasswardView"  the panel (FilmInputPasswardView).
void registerBankScreens();
