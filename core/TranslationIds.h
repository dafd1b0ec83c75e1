#pragma once
// Translation Ids the game asks for by number (rows of the master TranslationList;
// row n is Id n). assets/master/README.md lists every Id with its texts. The
// master-data check requires every Id below Count to exist with a Japanese and an
// English text.
namespace TranslationIds {
constexpr int GameTitle = 0;
constexpr int TapToStart = 1;            // the title screen prompt
constexpr int LoadingScreen = 2;         // the loading screen of a scene change
constexpr int LoadingShort = 102;        // the start-up screen
constexpr int MasterDataErrorTitle = 3;  // shown instead of the game when the master data is broken
constexpr int Cloth = 6;                 // the header's cloth label, the cloth gacha's tab
constexpr int ExpPrefix = 7;             // before an experience amount in a reveal
constexpr int ClothUnit = 8;             // before an amount in reveals, after it on the shop packs
constexpr int DiamondUnit = 9;           // after an amount of diamonds
constexpr int WatchVideo = 10;
constexpr int SkipVideo = 11;
constexpr int Diamonds = 12;  // the header's diamond label, the diamond gacha's tab
// The home screen's gates (and the donation box's heading).
constexpr int MenuFarm = 14;
constexpr int MenuDressUp = 15;
constexpr int MenuGacha = 16;
constexpr int ClothGachaTitle = 17;
constexpr int DiamondGachaTitle = 18;
constexpr int MenuCollection = 19;
constexpr int MenuDonationBox = 21;
constexpr int MenuOptions = 22;  // the home button and the options popup's heading
constexpr int Back = 23;
constexpr int Close = 24;
// The gacha screens.
constexpr int DrawOne = 25;
constexpr int DrawEleven = 26;
constexpr int FreeDraw = 27;  // a draw paid by watching a video
constexpr int ClothSinglePrice = 28;
constexpr int ClothElevenPrice = 29;
constexpr int DiamondSinglePrice = 30;
constexpr int DiamondElevenPrice = 31;
constexpr int Rates = 32;
constexpr int ChooseGacha = 33;
// The farm.
constexpr int CropReady = 34;
constexpr int NoRequest = 35;
constexpr int RequestBoard = 36;
constexpr int CropWheat = 38;
constexpr int CropCorn = 39;
constexpr int CropTomato = 40;
constexpr int RequestComplete = 41;
constexpr int NewRequests = 44;
constexpr int GrowNow = 45;
constexpr int SwipeToHarvest = 46;
constexpr int SwipeToPlant = 47;
// The list buttons of the dress-up and collection screens.
constexpr int TabTops = 49;
constexpr int TabBottoms = 50;
constexpr int TabDresses = 51;
constexpr int TabShoesSocks = 52;
constexpr int TabAccessories = 54;
constexpr int TabBracelets = 55;
constexpr int TabSpecial = 56;
constexpr int NotEnoughCloth = 53;
// The collection screen.
constexpr int NotOwned = 57;
constexpr int Owned = 58;
constexpr int Buy = 59;
constexpr int Sell = 60;
constexpr int HowManyToSell = 61;
constexpr int Rarity = 62;
constexpr int Collected = 63;
// The cloth shop and the donation box.
constexpr int BuyCloth = 64;
constexpr int ShopHint = 65;
constexpr int CollectCloth = 67;
constexpr int DonationHint = 68;
// The options popup.
constexpr int Music = 69;
constexpr int SoundEffects = 70;
constexpr int UserCode = 71;
constexpr int TermsOfUse = 72;
constexpr int PrivacyPolicy = 73;
constexpr int PaymentNotice = 74;
constexpr int ContactUs = 75;  // the options popup's contact-mail button
// The home screen and its decoration panel.
constexpr int Share = 76;
constexpr int Redecorate = 77;
constexpr int Wallpaper = 78;
constexpr int Window = 79;
constexpr int Shelf = 80;
constexpr int GenericCancel = 81;  // a window's own cancel (the sell window)
constexpr int TutorialComplete = 83;
constexpr int BoostQuestion = 84;
constexpr int RerollQuestion = 85;
constexpr int DoubleClothQuestion = 86;
constexpr int NoAdvertisement = 88;
constexpr int DonationReward = 91;
constexpr int Cancel = 92;  // the second button of a question
constexpr int MasterDataHasErrors = 93;
constexpr int SaveUnreadable = 94;
constexpr int NextFreeDraw = 95;
constexpr int Ok = 99;
constexpr int CollectDonation = 103;
constexpr int DonationFull = 104;
constexpr int ChoosePlots = 105;
constexpr int NotEnoughDiamonds = 106;
constexpr int GachaRevealTitle = 107;
constexpr int SecondUnit = 108;
constexpr int MinuteUnit = 109;
constexpr int HourUnit = 110;
constexpr int TimeLeft = 111;
constexpr int GetDiamondsInShop = 113;
constexpr int UpdateAvailable = 114;
constexpr int ShareHashtag = 115;

// The tutorial's step f shows the message TutorialFirst + f.
constexpr int TutorialFirst = 120;
constexpr int TutorialSteps = 22;

// Crop names of the crops added after the tutorial messages.
constexpr int CropStrawberry = TutorialFirst + TutorialSteps;
constexpr int CropPumpkin = CropStrawberry + 1;

// The information pages' own texts, shown when no link is configured for them.
constexpr int TermsText = CropPumpkin + 1;
constexpr int PrivacyText = TermsText + 1;
constexpr int PaymentNoticeText = TermsText + 2;

// The sample user-account screens: outcomes, field hints, buttons, and one
// message per reason a request was refused.
constexpr int SignUpSucceeded = PaymentNoticeText + 1;
constexpr int LogInSucceeded = SignUpSucceeded + 1;
constexpr int SignUpFailed = SignUpSucceeded + 2;  // followed by the reason
constexpr int LogInFailed = SignUpSucceeded + 3;
constexpr int LogOutSucceeded = SignUpSucceeded + 4;
constexpr int LogOutFailed = SignUpSucceeded + 5;
constexpr int CurrentUserIs = SignUpSucceeded + 6;  // followed by the name
constexpr int CurrentUserNothing = SignUpSucceeded + 7;
constexpr int UserNameHint = SignUpSucceeded + 8;
constexpr int EmailHint = SignUpSucceeded + 9;
constexpr int PasswordHint = SignUpSucceeded + 10;
constexpr int SignUpButton = SignUpSucceeded + 11;
constexpr int LogInButton = SignUpSucceeded + 12;
constexpr int LogOutButton = SignUpSucceeded + 13;
constexpr int AccountNameTaken = SignUpSucceeded + 14;
constexpr int AccountBadEmail = SignUpSucceeded + 15;
constexpr int AccountShortPassword = SignUpSucceeded + 16;
constexpr int AccountWrongNameOrPassword = SignUpSucceeded + 17;
constexpr int AccountTooManyAttempts = SignUpSucceeded + 18;
constexpr int AccountNoAnswer = SignUpSucceeded + 19;
constexpr int AccountBadName = SignUpSucceeded + 20;
constexpr int AccountLongPassword = SignUpSucceeded + 21;
constexpr int AccountNotLoggedIn = SignUpSucceeded + 22;
constexpr int AccountOtherError = SignUpSucceeded + 23;
constexpr int AccountSending = SignUpSucceeded + 24;
constexpr int AccountTabSignIn = SignUpSucceeded + 25;
constexpr int AccountTabUser = SignUpSucceeded + 26;

// Every Id from 0 up to (not including) Count is used by some screen.
constexpr int Count = AccountTabUser + 1;
}  // namespace TranslationIds
