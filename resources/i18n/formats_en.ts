<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>formats</name>
    <message id="Format.Name.MP4.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.MP4.UHD4K">
        <source>4K Ultra HD</source>
        <translation>4K Ultra HD</translation>
    </message>
    <message id="Format.Name.MP4.QHD1440P">
        <source>1440P Quad HD</source>
        <translation>1440P Quad HD</translation>
    </message>
    <message id="Format.Name.MP4.FHD1080P">
        <source>1080P Full HD</source>
        <translation>1080P Full HD</translation>
    </message>
    <message id="Format.Name.MP4.HD720P">
        <source>720P HD</source>
        <translation>720P HD</translation>
    </message>
    <message id="Format.Name.MP4.SD480P">
        <source>480P</source>
        <translation>480P</translation>
    </message>
    <message id="Format.Name.MP4.SD360P">
        <source>360P</source>
        <translation>360P</translation>
    </message>
    <message id="Format.Name.MP4.HEVCSameAsSource">
        <source>HEVC, same as source</source>
        <translation>HEVC, same as source</translation>
    </message>
    <message id="Format.Name.MP4.FHD1080P60">
        <source>1080P Full HD, 60 FPS</source>
        <translation>1080P Full HD, 60 FPS</translation>
    </message>
    <message id="Format.Name.MP4.HD720P30">
        <source>720P HD, 30 FPS</source>
        <translation>720P HD, 30 FPS</translation>
    </message>
    <message id="Format.Name.MOV.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.MOV.UHD4K">
        <source>4K Ultra HD</source>
        <translation>4K Ultra HD</translation>
    </message>
    <message id="Format.Name.MOV.FHD1080P">
        <source>1080P Full HD</source>
        <translation>1080P Full HD</translation>
    </message>
    <message id="Format.Name.MOV.HD720P">
        <source>720P HD</source>
        <translation>720P HD</translation>
    </message>
    <message id="Format.Name.MOV.SD480P">
        <source>480P</source>
        <translation>480P</translation>
    </message>
    <message id="Format.Name.MOV.ProResSameAsSource">
        <source>ProRes, same as source</source>
        <translation>ProRes, same as source</translation>
    </message>
    <message id="Format.Name.MOV.ProRes1080P">
        <source>ProRes 1080P</source>
        <translation>ProRes 1080P</translation>
    </message>
    <message id="Format.Name.MKV.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.MKV.UHD4K">
        <source>4K Ultra HD</source>
        <translation>4K Ultra HD</translation>
    </message>
    <message id="Format.Name.MKV.QHD1440P">
        <source>1440P Quad HD</source>
        <translation>1440P Quad HD</translation>
    </message>
    <message id="Format.Name.MKV.FHD1080P">
        <source>1080P Full HD</source>
        <translation>1080P Full HD</translation>
    </message>
    <message id="Format.Name.MKV.HD720P">
        <source>720P HD</source>
        <translation>720P HD</translation>
    </message>
    <message id="Format.Name.MKV.SD480P">
        <source>480P</source>
        <translation>480P</translation>
    </message>
    <message id="Format.Name.MKV.HEVCSameAsSource">
        <source>HEVC, same as source</source>
        <translation>HEVC, same as source</translation>
    </message>
    <message id="Format.Name.MKV.AC3SameAsSource">
        <source>Same as source, AC-3 audio</source>
        <translation>Same as source, AC-3 audio</translation>
    </message>
    <message id="Format.Name.AVI.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.AVI.FHD1080P">
        <source>1080P Full HD</source>
        <translation>1080P Full HD</translation>
    </message>
    <message id="Format.Name.AVI.HD720P">
        <source>720P HD</source>
        <translation>720P HD</translation>
    </message>
    <message id="Format.Name.AVI.SD480P">
        <source>480P</source>
        <translation>480P</translation>
    </message>
    <message id="Format.Name.AVI.SD240P">
        <source>240P</source>
        <translation>240P</translation>
    </message>
    <message id="Format.Name.WMV.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.WMV.FHD1080P">
        <source>1080P Full HD</source>
        <translation>1080P Full HD</translation>
    </message>
    <message id="Format.Name.WMV.HD720P">
        <source>720P HD</source>
        <translation>720P HD</translation>
    </message>
    <message id="Format.Name.WMV.SD480P">
        <source>480P</source>
        <translation>480P</translation>
    </message>
    <message id="Format.Name.WMV.SD240P">
        <source>240P</source>
        <translation>240P</translation>
    </message>
    <message id="Format.Name.WEBM.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.WEBM.UHD4K">
        <source>4K Ultra HD</source>
        <translation>4K Ultra HD</translation>
    </message>
    <message id="Format.Name.WEBM.QHD1440P">
        <source>1440P Quad HD</source>
        <translation>1440P Quad HD</translation>
    </message>
    <message id="Format.Name.WEBM.FHD1080P">
        <source>1080P Full HD</source>
        <translation>1080P Full HD</translation>
    </message>
    <message id="Format.Name.WEBM.HD720P">
        <source>720P HD</source>
        <translation>720P HD</translation>
    </message>
    <message id="Format.Name.WEBM.SD480P">
        <source>480P</source>
        <translation>480P</translation>
    </message>
    <message id="Format.Name.WEBM.SD360P">
        <source>360P</source>
        <translation>360P</translation>
    </message>
    <message id="Format.Name.WEBM.VP8SameAsSource">
        <source>VP8, same as source</source>
        <translation>VP8, same as source</translation>
    </message>
    <message id="Format.Name.M4V.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.M4V.FHD1080P">
        <source>1080P Full HD</source>
        <translation>1080P Full HD</translation>
    </message>
    <message id="Format.Name.M4V.HD720P">
        <source>720P HD</source>
        <translation>720P HD</translation>
    </message>
    <message id="Format.Name.M4V.SD480P">
        <source>480P</source>
        <translation>480P</translation>
    </message>
    <message id="Format.Name.FLV.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.FLV.FHD1080P">
        <source>1080P Full HD</source>
        <translation>1080P Full HD</translation>
    </message>
    <message id="Format.Name.FLV.HD720P">
        <source>720P HD</source>
        <translation>720P HD</translation>
    </message>
    <message id="Format.Name.FLV.SD480P">
        <source>480P</source>
        <translation>480P</translation>
    </message>
    <message id="Format.Name.FLV.SD360P">
        <source>360P</source>
        <translation>360P</translation>
    </message>
    <message id="Format.Name.MPG.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.MPG.FHD1080P">
        <source>1080P Full HD</source>
        <translation>1080P Full HD</translation>
    </message>
    <message id="Format.Name.MPG.HD720P">
        <source>720P HD</source>
        <translation>720P HD</translation>
    </message>
    <message id="Format.Name.MPG.DVDNTSC">
        <source>DVD NTSC (720x480)</source>
        <translation>DVD NTSC (720x480)</translation>
    </message>
    <message id="Format.Name.MPG.DVDPAL">
        <source>DVD PAL (720x576)</source>
        <translation>DVD PAL (720x576)</translation>
    </message>
    <message id="Format.Name.3GP.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.3GP.SD480P">
        <source>480P</source>
        <translation>480P</translation>
    </message>
    <message id="Format.Name.3GP.SD240P">
        <source>240P</source>
        <translation>240P</translation>
    </message>
    <message id="Format.Name.3GP.CIF">
        <source>CIF (352x288)</source>
        <translation>CIF (352x288)</translation>
    </message>
    <message id="Format.Name.3GP.QCIF">
        <source>QCIF (176x144)</source>
        <translation>QCIF (176x144)</translation>
    </message>
    <message id="Format.Name.TS.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.TS.UHD4K">
        <source>4K Ultra HD</source>
        <translation>4K Ultra HD</translation>
    </message>
    <message id="Format.Name.TS.FHD1080P">
        <source>1080P Full HD</source>
        <translation>1080P Full HD</translation>
    </message>
    <message id="Format.Name.TS.HD720P">
        <source>720P HD</source>
        <translation>720P HD</translation>
    </message>
    <message id="Format.Name.TS.SD480P">
        <source>480P</source>
        <translation>480P</translation>
    </message>
    <message id="Format.Name.TS.AC3SameAsSource">
        <source>Same as source, AC-3 audio</source>
        <translation>Same as source, AC-3 audio</translation>
    </message>
    <message id="Format.Name.OGV.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.OGV.FHD1080P">
        <source>1080P Full HD</source>
        <translation>1080P Full HD</translation>
    </message>
    <message id="Format.Name.OGV.HD720P">
        <source>720P HD</source>
        <translation>720P HD</translation>
    </message>
    <message id="Format.Name.OGV.SD480P">
        <source>480P</source>
        <translation>480P</translation>
    </message>
    <message id="Format.Name.MP3.High">
        <source>High quality</source>
        <translation>High quality</translation>
    </message>
    <message id="Format.Name.MP3.Standard">
        <source>Standard quality</source>
        <translation>Standard quality</translation>
    </message>
    <message id="Format.Name.MP3.Medium">
        <source>Medium quality</source>
        <translation>Medium quality</translation>
    </message>
    <message id="Format.Name.MP3.Small">
        <source>Small size</source>
        <translation>Small size</translation>
    </message>
    <message id="Format.Name.MP3.High48K">
        <source>High quality, 48 kHz</source>
        <translation>High quality, 48 kHz</translation>
    </message>
    <message id="Format.Name.MP3.Voice">
        <source>Voice, mono</source>
        <translation>Voice, mono</translation>
    </message>
    <message id="Format.Name.MP3.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.AAC.High">
        <source>High quality</source>
        <translation>High quality</translation>
    </message>
    <message id="Format.Name.AAC.Standard">
        <source>Standard quality</source>
        <translation>Standard quality</translation>
    </message>
    <message id="Format.Name.AAC.Medium">
        <source>Medium quality</source>
        <translation>Medium quality</translation>
    </message>
    <message id="Format.Name.AAC.Small">
        <source>Small size</source>
        <translation>Small size</translation>
    </message>
    <message id="Format.Name.AAC.High48K">
        <source>High quality, 48 kHz</source>
        <translation>High quality, 48 kHz</translation>
    </message>
    <message id="Format.Name.AAC.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.M4A.High">
        <source>High quality</source>
        <translation>High quality</translation>
    </message>
    <message id="Format.Name.M4A.Standard">
        <source>Standard quality</source>
        <translation>Standard quality</translation>
    </message>
    <message id="Format.Name.M4A.Medium">
        <source>Medium quality</source>
        <translation>Medium quality</translation>
    </message>
    <message id="Format.Name.M4A.Small">
        <source>Small size</source>
        <translation>Small size</translation>
    </message>
    <message id="Format.Name.M4A.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.M4A.AppleLossless">
        <source>Apple Lossless</source>
        <translation>Apple Lossless</translation>
    </message>
    <message id="Format.Name.M4A.AppleLossless48K">
        <source>Apple Lossless, 48 kHz</source>
        <translation>Apple Lossless, 48 kHz</translation>
    </message>
    <message id="Format.Name.WAV.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.WAV.CD">
        <source>CD quality (44.1 kHz, stereo)</source>
        <translation>CD quality (44.1 kHz, stereo)</translation>
    </message>
    <message id="Format.Name.WAV.Studio48K">
        <source>48 kHz, stereo</source>
        <translation>48 kHz, stereo</translation>
    </message>
    <message id="Format.Name.WAV.Mono">
        <source>Mono, 44.1 kHz</source>
        <translation>Mono, 44.1 kHz</translation>
    </message>
    <message id="Format.Name.FLAC.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.FLAC.CD">
        <source>CD quality (44.1 kHz, stereo)</source>
        <translation>CD quality (44.1 kHz, stereo)</translation>
    </message>
    <message id="Format.Name.FLAC.Studio48K">
        <source>48 kHz, stereo</source>
        <translation>48 kHz, stereo</translation>
    </message>
    <message id="Format.Name.FLAC.Mono">
        <source>Mono, 44.1 kHz</source>
        <translation>Mono, 44.1 kHz</translation>
    </message>
    <message id="Format.Name.OGG.High">
        <source>High quality</source>
        <translation>High quality</translation>
    </message>
    <message id="Format.Name.OGG.VeryGood">
        <source>Very good quality</source>
        <translation>Very good quality</translation>
    </message>
    <message id="Format.Name.OGG.Standard">
        <source>Standard quality</source>
        <translation>Standard quality</translation>
    </message>
    <message id="Format.Name.OGG.Medium">
        <source>Medium quality</source>
        <translation>Medium quality</translation>
    </message>
    <message id="Format.Name.OGG.Small">
        <source>Small size</source>
        <translation>Small size</translation>
    </message>
    <message id="Format.Name.OPUS.High">
        <source>High quality</source>
        <translation>High quality</translation>
    </message>
    <message id="Format.Name.OPUS.Standard">
        <source>Standard quality</source>
        <translation>Standard quality</translation>
    </message>
    <message id="Format.Name.OPUS.Medium">
        <source>Medium quality</source>
        <translation>Medium quality</translation>
    </message>
    <message id="Format.Name.OPUS.Voice">
        <source>Voice, mono</source>
        <translation>Voice, mono</translation>
    </message>
    <message id="Format.Name.AIFF.SameAsSource">
        <source>Same as source</source>
        <translation>Same as source</translation>
    </message>
    <message id="Format.Name.AIFF.CD">
        <source>CD quality (44.1 kHz, stereo)</source>
        <translation>CD quality (44.1 kHz, stereo)</translation>
    </message>
    <message id="Format.Name.AIFF.Studio48K">
        <source>48 kHz, stereo</source>
        <translation>48 kHz, stereo</translation>
    </message>
    <message id="Format.Name.WMA.High">
        <source>High quality</source>
        <translation>High quality</translation>
    </message>
    <message id="Format.Name.WMA.Standard">
        <source>Standard quality</source>
        <translation>Standard quality</translation>
    </message>
    <message id="Format.Name.WMA.Medium">
        <source>Medium quality</source>
        <translation>Medium quality</translation>
    </message>
    <message id="Format.Name.WMA.Small">
        <source>Small size</source>
        <translation>Small size</translation>
    </message>
    <message id="Format.Name.AC3.High">
        <source>High quality</source>
        <translation>High quality</translation>
    </message>
    <message id="Format.Name.AC3.Standard">
        <source>Standard quality</source>
        <translation>Standard quality</translation>
    </message>
    <message id="Format.Name.AC3.Medium">
        <source>Medium quality</source>
        <translation>Medium quality</translation>
    </message>
    <message id="Format.Name.AC3.Stereo44K">
        <source>Stereo, 44.1 kHz</source>
        <translation>Stereo, 44.1 kHz</translation>
    </message>
    <message id="Format.Name.Apple.iPhone">
        <source>iPhone</source>
        <translation>iPhone</translation>
    </message>
    <message id="Format.Name.Apple.iPhone4K">
        <source>iPhone 4K (HEVC)</source>
        <translation>iPhone 4K (HEVC)</translation>
    </message>
    <message id="Format.Name.Apple.iPhoneSE">
        <source>iPhone SE</source>
        <translation>iPhone SE</translation>
    </message>
    <message id="Format.Name.Apple.iPadPro">
        <source>iPad Pro</source>
        <translation>iPad Pro</translation>
    </message>
    <message id="Format.Name.Apple.iPad">
        <source>iPad / iPad Air</source>
        <translation>iPad / iPad Air</translation>
    </message>
    <message id="Format.Name.Apple.iPadMini">
        <source>iPad mini</source>
        <translation>iPad mini</translation>
    </message>
    <message id="Format.Name.Apple.AppleTV4K">
        <source>Apple TV 4K</source>
        <translation>Apple TV 4K</translation>
    </message>
    <message id="Format.Name.Apple.AppleTVHD">
        <source>Apple TV HD</source>
        <translation>Apple TV HD</translation>
    </message>
    <message id="Format.Name.Apple.Mac">
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message id="Format.Name.Apple.iPodTouch">
        <source>iPod touch</source>
        <translation>iPod touch</translation>
    </message>
    <message id="Format.Name.Samsung.GalaxyS">
        <source>Galaxy S series</source>
        <translation>Galaxy S series</translation>
    </message>
    <message id="Format.Name.Samsung.GalaxyS4K">
        <source>Galaxy S series 4K (HEVC)</source>
        <translation>Galaxy S series 4K (HEVC)</translation>
    </message>
    <message id="Format.Name.Samsung.GalaxyA">
        <source>Galaxy A series</source>
        <translation>Galaxy A series</translation>
    </message>
    <message id="Format.Name.Samsung.GalaxyZ">
        <source>Galaxy Z Fold / Flip</source>
        <translation>Galaxy Z Fold / Flip</translation>
    </message>
    <message id="Format.Name.Samsung.GalaxyTabS">
        <source>Galaxy Tab S</source>
        <translation>Galaxy Tab S</translation>
    </message>
    <message id="Format.Name.Samsung.GalaxyTabA">
        <source>Galaxy Tab A</source>
        <translation>Galaxy Tab A</translation>
    </message>
    <message id="Format.Name.Samsung.TV4K">
        <source>Smart TV 4K</source>
        <translation>Smart TV 4K</translation>
    </message>
    <message id="Format.Name.Samsung.TVFullHD">
        <source>Smart TV Full HD</source>
        <translation>Smart TV Full HD</translation>
    </message>
    <message id="Format.Name.Google.Pixel">
        <source>Pixel</source>
        <translation>Pixel</translation>
    </message>
    <message id="Format.Name.Google.Pixel4K">
        <source>Pixel 4K (HEVC)</source>
        <translation>Pixel 4K (HEVC)</translation>
    </message>
    <message id="Format.Name.Google.PixelTablet">
        <source>Pixel Tablet</source>
        <translation>Pixel Tablet</translation>
    </message>
    <message id="Format.Name.Google.ChromecastGoogleTV">
        <source>Chromecast with Google TV 4K</source>
        <translation>Chromecast with Google TV 4K</translation>
    </message>
    <message id="Format.Name.Google.Chromecast">
        <source>Chromecast HD</source>
        <translation>Chromecast HD</translation>
    </message>
    <message id="Format.Name.Huawei.PMate">
        <source>P / Mate series</source>
        <translation>P / Mate series</translation>
    </message>
    <message id="Format.Name.Huawei.Nova">
        <source>nova series</source>
        <translation>nova series</translation>
    </message>
    <message id="Format.Name.Huawei.MatePad">
        <source>MatePad</source>
        <translation>MatePad</translation>
    </message>
    <message id="Format.Name.Xiaomi.Xiaomi">
        <source>Xiaomi phones</source>
        <translation>Xiaomi phones</translation>
    </message>
    <message id="Format.Name.Xiaomi.Redmi">
        <source>Redmi phones</source>
        <translation>Redmi phones</translation>
    </message>
    <message id="Format.Name.Xiaomi.XiaomiPad">
        <source>Xiaomi Pad</source>
        <translation>Xiaomi Pad</translation>
    </message>
    <message id="Format.Name.Xiaomi.TV4K">
        <source>Xiaomi TV 4K</source>
        <translation>Xiaomi TV 4K</translation>
    </message>
    <message id="Format.Name.OnePlus.OnePlus">
        <source>OnePlus phones</source>
        <translation>OnePlus phones</translation>
    </message>
    <message id="Format.Name.OnePlus.Nord">
        <source>OnePlus Nord</source>
        <translation>OnePlus Nord</translation>
    </message>
    <message id="Format.Name.OnePlus.Pad">
        <source>OnePlus Pad</source>
        <translation>OnePlus Pad</translation>
    </message>
    <message id="Format.Name.Motorola.Edge">
        <source>edge</source>
        <translation>edge</translation>
    </message>
    <message id="Format.Name.Motorola.MotoG">
        <source>moto g</source>
        <translation>moto g</translation>
    </message>
    <message id="Format.Name.Sony.Xperia">
        <source>Xperia</source>
        <translation>Xperia</translation>
    </message>
    <message id="Format.Name.Sony.Xperia4K">
        <source>Xperia 4K (HEVC)</source>
        <translation>Xperia 4K (HEVC)</translation>
    </message>
    <message id="Format.Name.Sony.PlayStation5">
        <source>PlayStation 5</source>
        <translation>PlayStation 5</translation>
    </message>
    <message id="Format.Name.Sony.PlayStation4">
        <source>PlayStation 4</source>
        <translation>PlayStation 4</translation>
    </message>
    <message id="Format.Name.Sony.PlayStationVita">
        <source>PlayStation Vita</source>
        <translation>PlayStation Vita</translation>
    </message>
    <message id="Format.Name.Sony.BraviaTV">
        <source>BRAVIA TV 4K</source>
        <translation>BRAVIA TV 4K</translation>
    </message>
    <message id="Format.Name.LG.TV4K">
        <source>OLED / 4K TV</source>
        <translation>OLED / 4K TV</translation>
    </message>
    <message id="Format.Name.LG.TVFullHD">
        <source>Smart TV Full HD</source>
        <translation>Smart TV Full HD</translation>
    </message>
    <message id="Format.Name.Microsoft.XboxSeriesX">
        <source>Xbox Series X</source>
        <translation>Xbox Series X</translation>
    </message>
    <message id="Format.Name.Microsoft.XboxSeriesS">
        <source>Xbox Series S</source>
        <translation>Xbox Series S</translation>
    </message>
    <message id="Format.Name.Microsoft.XboxOne">
        <source>Xbox One</source>
        <translation>Xbox One</translation>
    </message>
    <message id="Format.Name.Microsoft.Surface">
        <source>Surface</source>
        <translation>Surface</translation>
    </message>
    <message id="Format.Name.Nintendo.SwitchHandheld">
        <source>Switch (handheld)</source>
        <translation>Switch (handheld)</translation>
    </message>
    <message id="Format.Name.Nintendo.SwitchTV">
        <source>Switch (TV mode)</source>
        <translation>Switch (TV mode)</translation>
    </message>
    <message id="Format.Name.Amazon.FireTVStick4K">
        <source>Fire TV Stick 4K</source>
        <translation>Fire TV Stick 4K</translation>
    </message>
    <message id="Format.Name.Amazon.FireTVStick">
        <source>Fire TV Stick</source>
        <translation>Fire TV Stick</translation>
    </message>
    <message id="Format.Name.Amazon.FireHD10">
        <source>Fire HD 10</source>
        <translation>Fire HD 10</translation>
    </message>
    <message id="Format.Name.Amazon.Fire7">
        <source>Fire 7</source>
        <translation>Fire 7</translation>
    </message>
    <message id="Format.Name.YouTube.UHD4K">
        <source>YouTube 4K</source>
        <translation>YouTube 4K</translation>
    </message>
    <message id="Format.Name.YouTube.QHD1440P">
        <source>YouTube 1440P</source>
        <translation>YouTube 1440P</translation>
    </message>
    <message id="Format.Name.YouTube.FHD1080P">
        <source>YouTube 1080P</source>
        <translation>YouTube 1080P</translation>
    </message>
    <message id="Format.Name.YouTube.FHD1080P60">
        <source>YouTube 1080P, 60 FPS</source>
        <translation>YouTube 1080P, 60 FPS</translation>
    </message>
    <message id="Format.Name.YouTube.HD720P">
        <source>YouTube 720P</source>
        <translation>YouTube 720P</translation>
    </message>
    <message id="Format.Name.YouTube.SD480P">
        <source>YouTube 480P</source>
        <translation>YouTube 480P</translation>
    </message>
    <message id="Format.Name.YouTube.Shorts">
        <source>YouTube Shorts</source>
        <translation>YouTube Shorts</translation>
    </message>
    <message id="Format.Name.Facebook.FHD1080P">
        <source>Facebook 1080P</source>
        <translation>Facebook 1080P</translation>
    </message>
    <message id="Format.Name.Facebook.HD720P">
        <source>Facebook 720P</source>
        <translation>Facebook 720P</translation>
    </message>
    <message id="Format.Name.Facebook.Square">
        <source>Facebook square</source>
        <translation>Facebook square</translation>
    </message>
    <message id="Format.Name.Facebook.Reels">
        <source>Facebook Reels and Stories</source>
        <translation>Facebook Reels and Stories</translation>
    </message>
    <message id="Format.Name.Instagram.Reels">
        <source>Instagram Reels</source>
        <translation>Instagram Reels</translation>
    </message>
    <message id="Format.Name.Instagram.Stories">
        <source>Instagram Stories</source>
        <translation>Instagram Stories</translation>
    </message>
    <message id="Format.Name.Instagram.Square">
        <source>Instagram post, square</source>
        <translation>Instagram post, square</translation>
    </message>
    <message id="Format.Name.Instagram.Portrait">
        <source>Instagram post, portrait</source>
        <translation>Instagram post, portrait</translation>
    </message>
    <message id="Format.Name.Instagram.Landscape">
        <source>Instagram post, landscape</source>
        <translation>Instagram post, landscape</translation>
    </message>
    <message id="Format.Name.TikTok.FHD">
        <source>TikTok 1080P</source>
        <translation>TikTok 1080P</translation>
    </message>
    <message id="Format.Name.TikTok.HD">
        <source>TikTok 720P</source>
        <translation>TikTok 720P</translation>
    </message>
    <message id="Format.Name.TikTok.Landscape">
        <source>TikTok landscape</source>
        <translation>TikTok landscape</translation>
    </message>
    <message id="Format.Name.XTwitter.FHD1080P">
        <source>X (Twitter) 1080P</source>
        <translation>X (Twitter) 1080P</translation>
    </message>
    <message id="Format.Name.XTwitter.HD720P">
        <source>X (Twitter) 720P</source>
        <translation>X (Twitter) 720P</translation>
    </message>
    <message id="Format.Name.XTwitter.Portrait">
        <source>X (Twitter) portrait</source>
        <translation>X (Twitter) portrait</translation>
    </message>
    <message id="Format.Name.XTwitter.Square">
        <source>X (Twitter) square</source>
        <translation>X (Twitter) square</translation>
    </message>
    <message id="Format.Name.Vimeo.UHD4K">
        <source>Vimeo 4K</source>
        <translation>Vimeo 4K</translation>
    </message>
    <message id="Format.Name.Vimeo.FHD1080P">
        <source>Vimeo 1080P</source>
        <translation>Vimeo 1080P</translation>
    </message>
    <message id="Format.Name.Vimeo.HD720P">
        <source>Vimeo 720P</source>
        <translation>Vimeo 720P</translation>
    </message>
    <message id="Format.Name.LinkedIn.FHD1080P">
        <source>LinkedIn 1080P</source>
        <translation>LinkedIn 1080P</translation>
    </message>
    <message id="Format.Name.LinkedIn.Square">
        <source>LinkedIn square</source>
        <translation>LinkedIn square</translation>
    </message>
    <message id="Format.Name.LinkedIn.Vertical">
        <source>LinkedIn vertical</source>
        <translation>LinkedIn vertical</translation>
    </message>
    <message id="Format.Name.Snapchat.Vertical">
        <source>Snapchat</source>
        <translation>Snapchat</translation>
    </message>
    <message id="Format.Name.Pinterest.Vertical">
        <source>Pinterest 9:16</source>
        <translation>Pinterest 9:16</translation>
    </message>
    <message id="Format.Name.Pinterest.Portrait">
        <source>Pinterest 2:3</source>
        <translation>Pinterest 2:3</translation>
    </message>
    <message id="Format.Name.Pinterest.Square">
        <source>Pinterest square</source>
        <translation>Pinterest square</translation>
    </message>
    <message id="Format.Name.Reddit.FHD1080P">
        <source>Reddit 1080P</source>
        <translation>Reddit 1080P</translation>
    </message>
    <message id="Format.Name.Reddit.Vertical">
        <source>Reddit vertical</source>
        <translation>Reddit vertical</translation>
    </message>
    <message id="Format.Name.WhatsApp.Chat">
        <source>WhatsApp</source>
        <translation>WhatsApp</translation>
    </message>
    <message id="Format.Name.WhatsApp.Status">
        <source>WhatsApp Status</source>
        <translation>WhatsApp Status</translation>
    </message>
    <message id="Format.Name.Twitch.FHD1080P60">
        <source>Twitch 1080P, 60 FPS</source>
        <translation>Twitch 1080P, 60 FPS</translation>
    </message>
    <message id="Format.Name.Twitch.HD720P60">
        <source>Twitch 720P, 60 FPS</source>
        <translation>Twitch 720P, 60 FPS</translation>
    </message>
</context>
</TS>
