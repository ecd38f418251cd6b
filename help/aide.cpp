#include "aide.h"

void TAid::BitBtn1Click(TObject*)
{
    Aid->Hide();
}
