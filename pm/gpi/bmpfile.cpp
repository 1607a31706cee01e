// PmCheckBitmapFileHead: the check of a .BMP file's head for readers that
// read the file themselves, band by band.
#include "gpi/bmpformat.h"
#include "kernel/apiscope.h"
#include "pm/pmgpi.h"

static_assert(CB_BITMAPFILEHEAD_MAX == pm::gpi::kBmpInfoMaxBytes);

USHORT PmCheckBitmapFileHead(PBYTE pbHead, ULONG cbHave, ULONG cbFile, PBITMAPFILEHEAD pbfh) try {
    pm::ApiScope scope;
    if (!pbfh)
        return 2;
    *pbfh = BITMAPFILEHEAD{};
    pm::gpi::BmpFileLayout l;
    const int rc = pm::gpi::CheckBitmapFileHead(pbHead, cbHave, cbFile, &l);
    if (rc)
        return USHORT(rc);
    pbfh->cbHead = l.headBytes;
    if (l.headBytes > cbHave)
        return 0;
    const pm::gpi::BmpFormat& f = l.format;
    pbfh->offBits = l.offBits;
    pbfh->cbBits = l.bitsBytes;
    pbfh->cbRow = f.rows == pm::gpi::BmpRows::Plain ? f.rowBytes : 0;
    pbfh->cx = USHORT(f.cx);
    pbfh->cy = USHORT(f.cy);
    pbfh->cBitCount = USHORT(f.bits);
    return 0;
}
PM_API_CATCH(2)
